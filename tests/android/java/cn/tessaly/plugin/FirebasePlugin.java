// Stand-in of the firebase analytics plug-in.
package cn.tessaly.plugin;

import android.app.Activity;
import org.snowball.standins.CallLog;

public final class FirebasePlugin {
    private FirebasePlugin() {}

    public static void init(Activity activity) { CallLog.record("FirebasePlugin.init(" + activity + ")"); }
    public static void logEvent(String name, String json) { CallLog.record("FirebasePlugin.logEvent(" + name + "," + json + ")"); }
    public static void setUserProperty(String value, String property) {
        CallLog.record("FirebasePlugin.setUserProperty(" + value + "," + property + ")");
    }
}
