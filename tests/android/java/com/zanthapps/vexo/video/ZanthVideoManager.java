package com.zanthapps.vexo.video;

import android.content.Context;
import org.snowball.standins.CallLog;

public final class ZanthVideoManager {
    private ZanthVideoManager() {}

    public static ZanthVideo getVideo(Context context, int code) {
        CallLog.record("ZanthVideoManager.getVideo(" + context + "," + code + ")");
        return new ZanthVideo();
    }
}
