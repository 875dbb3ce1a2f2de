package com.zanthapps.vexo.video;

public final class ZanthVideoResult {
    private final boolean successfulView, callToActionClicked;

    public ZanthVideoResult(boolean successfulView, boolean callToActionClicked) {
        this.successfulView = successfulView;
        this.callToActionClicked = callToActionClicked;
    }

    public boolean isSuccessfulView() { return successfulView; }
    public boolean isCallToActionClicked() { return callToActionClicked; }
}
