package com.zanth;

public interface BannerListener {
    void onLoaded();
    void onClick();
    void onError(String errorMessage);
}
