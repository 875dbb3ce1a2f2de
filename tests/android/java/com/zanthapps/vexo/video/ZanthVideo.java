// Stand-in of the SDK's video placement.
package com.zanthapps.vexo.video;

import org.snowball.standins.CallLog;

public final class ZanthVideo {
    public static volatile ZanthVideo last;
    public volatile ZanthVideoListener listener;

    ZanthVideo() { last = this; }

    public void setListener(ZanthVideoListener l) {
        CallLog.record("ZanthVideo.setListener(" + (l != null) + ")");
        listener = l;
    }
    public void load() { CallLog.record("ZanthVideo.load()"); }
    public void playVexo() { CallLog.record("ZanthVideo.playVexo()"); }
}
