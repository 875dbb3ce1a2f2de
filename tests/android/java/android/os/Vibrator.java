// Stand-in of the vibrator service.
package android.os;

import java.util.Arrays;
import org.snowball.standins.CallLog;

public class Vibrator {
    public void vibrate(long milliseconds) { CallLog.record("Vibrator.vibrate(" + milliseconds + ")"); }
    public void vibrate(long[] pattern, int repeat) { CallLog.record("Vibrator.vibrate(" + Arrays.toString(pattern) + "," + repeat + ")"); }
    public void vibrate() { CallLog.record("Vibrator.vibrate()"); }
    public void cancel() { CallLog.record("Vibrator.cancel()"); }
}
