package com.zanthapps.vexo.video;

public interface ZanthVideoListener {
    void onStart();
    void onEnd(ZanthVideoResult result);
    void onError(ZanthVideoError error);
    void onPlayable();
    void onClick();
    void onClose();
    void onCompleted();
}
