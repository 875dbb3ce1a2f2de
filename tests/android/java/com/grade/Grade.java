// Stand-in of the store-rating dialog; its answer goes back to the game's plug-in object.
package com.grade;

import android.app.Activity;
import org.snowball.bridge.NativeBridge;
import org.snowball.standins.CallLog;

public final class Grade {
    private Grade() {}

    public static void setFirstShowTime(Integer time) { CallLog.record("Grade.setFirstShowTime(" + time + ")"); }
    public static void showRatingDialogUntilPermit(Activity activity) { CallLog.record("Grade.showRatingDialogUntilPermit(" + activity + ")"); }

    public static void answer(String action) { NativeBridge.sendMessage("__gamePluginObject__", "reportComment", action); }
}
