// Stand-in of the SDK's interstitial placement.
package com.zanth;

import android.content.Context;
import org.snowball.standins.CallLog;

public final class Interstitial {
    public static volatile Interstitial last;
    public static volatile boolean ready;
    public volatile InterstitialListener listener;

    public Interstitial(Context context, int code) {
        CallLog.record("new Interstitial(" + context + "," + code + ")");
        last = this;
    }

    public void setInterstitialListener(InterstitialListener l) {
        CallLog.record("Interstitial.setInterstitialListener(" + (l != null) + ")");
        listener = l;
    }
    public void load() { CallLog.record("Interstitial.load()"); }
    public void show() { CallLog.record("Interstitial.show()"); }
    public boolean isReadyToShow() {
        CallLog.record("Interstitial.isReadyToShow()");
        return ready;
    }
    public void destroy() { CallLog.record("Interstitial.destroy()"); }
}
