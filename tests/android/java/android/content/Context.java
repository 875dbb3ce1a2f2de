// Stand-in of the platform's context: a name, and the vibrator service.
package android.content;

import org.snowball.standins.CallLog;

public class Context {
    private final String name;
    private final android.os.Vibrator vibrator = new android.os.Vibrator();

    public Context(String name) {
        this.name = name;
    }

    public Object getSystemService(String service) {
        CallLog.record("getSystemService(" + service + ")");
        return "vibrator".equals(service) ? vibrator : null;
    }

    @Override
    public String toString() {
        return name;
    }
}
