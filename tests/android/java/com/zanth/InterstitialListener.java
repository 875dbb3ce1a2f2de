package com.zanth;

public interface InterstitialListener {
    void onDismissed();
    void onReceive();
    void onPresent();
    void onClicked();
    void onFail(int errorCode);
}
