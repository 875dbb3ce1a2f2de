// Stand-in of the SDK's banner.
package com.zanth;

import android.app.Activity;
import org.snowball.standins.CallLog;

public final class BannerWrapper {
    public static volatile BannerWrapper last;
    public volatile BannerListener listener;

    public BannerWrapper(Activity activity, int code, int position) {
        CallLog.record("new BannerWrapper(" + activity + "," + code + "," + position + ")");
        last = this;
    }

    public void setBannerListener(BannerListener l) {
        CallLog.record("BannerWrapper.setBannerListener(" + (l != null) + ")");
        listener = l;
    }
    public void load() { CallLog.record("BannerWrapper.load()"); }
    public void show() { CallLog.record("BannerWrapper.show()"); }
    public void hide() { CallLog.record("BannerWrapper.hide()"); }
    public void setPosition(int x, int y) { CallLog.record("BannerWrapper.setPosition(" + x + "," + y + ")"); }
    public int getBannerWidth() { return 320; }
    public int getBannerHeight() { return 50; }
    public void destroy() { CallLog.record("BannerWrapper.destroy()"); }
}
