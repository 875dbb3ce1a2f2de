// Stand-in of the facebook analytics plug-in.
package cn.tessaly.plugin;

import android.app.Activity;
import org.snowball.standins.CallLog;

public final class FacebookPlugin {
    private FacebookPlugin() {}

    public static void init(Activity activity) { CallLog.record("FacebookPlugin.init(" + activity + ")"); }
    public static void logEvent(String name, String json) { CallLog.record("FacebookPlugin.logEvent(" + name + "," + json + ")"); }
    public static void setUserProperty(String value, String property) {
        CallLog.record("FacebookPlugin.setUserProperty(" + value + "," + property + ")");
    }
}
