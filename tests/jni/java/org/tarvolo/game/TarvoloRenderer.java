package org.tarvolo.game;

/** The renderer's native methods, as the app declares them. */
public final class TarvoloRenderer {
    static {
        System.loadLibrary("tarvolo");
    }

    private TarvoloRenderer() {}

    static native void nativeSetPaths(String resourceDir, String writableDir);
    static native void nativeInit(int width, int height);
    static native void nativeRender();
    static native void nativeTouch(int action, int id, float x, float y);
    static native void nativeOnPause();
    static native void nativeOnResume();
}
