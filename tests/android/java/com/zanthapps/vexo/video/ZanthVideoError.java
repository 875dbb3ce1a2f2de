package com.zanthapps.vexo.video;

public final class ZanthVideoError {
    private final int code;

    public ZanthVideoError(int code) { this.code = code; }

    public int getErrorCode() { return code; }
}
