// Messages from the device side to a named object of the game (the rating dialog reports the
// player's answer to "__gamePluginObject__" this way). Any thread.
package org.snowball.bridge;

public final class NativeBridge {
    private NativeBridge() {}

    public static native void sendMessage(String objectName, String method, String message);
}
