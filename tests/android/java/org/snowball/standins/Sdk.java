// Fires a stand-in's listener event from a thread of the SDK's own, as the real SDKs do.
package org.snowball.standins;

import com.grade.Grade;
import com.zanth.BannerWrapper;
import com.zanth.Interstitial;
import com.zanthapps.vexo.video.ZanthVideo;
import com.zanthapps.vexo.video.ZanthVideoError;
import com.zanthapps.vexo.video.ZanthVideoResult;

public final class Sdk {
    private Sdk() {}

    public static void fire(String target, String event, int value, String text) throws InterruptedException {
        Thread t = new Thread(() -> deliver(target, event, value, text), "sdk-callback");
        t.start();
        t.join();
    }

    private static void deliver(String target, String event, int value, String text) {
        switch (target) {
            case "video": {
                var l = ZanthVideo.last.listener;
                switch (event) {
                    case "onStart": l.onStart(); break;
                    case "onEnd": l.onEnd(new ZanthVideoResult(value == 1 || value == 3, value >= 2)); break;
                    case "onError": l.onError(new ZanthVideoError(value)); break;
                    case "onPlayable": l.onPlayable(); break;
                    case "onClick": l.onClick(); break;
                    case "onClose": l.onClose(); break;
                    case "onCompleted": l.onCompleted(); break;
                    default: throw new IllegalArgumentException(event);
                }
                break;
            }
            case "interstitial": {
                var l = Interstitial.last.listener;
                switch (event) {
                    case "onDismissed": l.onDismissed(); break;
                    case "onReceive": l.onReceive(); break;
                    case "onPresent": l.onPresent(); break;
                    case "onClicked": l.onClicked(); break;
                    case "onFail": l.onFail(value); break;
                    default: throw new IllegalArgumentException(event);
                }
                break;
            }
            case "banner": {
                var l = BannerWrapper.last.listener;
                switch (event) {
                    case "onLoaded": l.onLoaded(); break;
                    case "onClick": l.onClick(); break;
                    case "onError": l.onError(text); break;
                    default: throw new IllegalArgumentException(event);
                }
                break;
            }
            case "rating": Grade.answer(text); break;
            default: throw new IllegalArgumentException(target);
        }
    }
}
