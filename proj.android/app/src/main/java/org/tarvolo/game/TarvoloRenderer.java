package org.tarvolo.game;

import android.opengl.GLSurfaceView;

import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

/**
 * The GL surface's renderer: hands the bridge to the library, launches the game on the first
 * surface and runs one engine frame per drawn frame. Everything here runs on the GL thread,
 * which is the engine's main thread.
 */
public final class TarvoloRenderer implements GLSurfaceView.Renderer {
    static {
        System.loadLibrary("tarvolo");
    }

    /** Touch phases as the library numbers them. */
    static final int TOUCH_BEGAN = 0;
    static final int TOUCH_MOVED = 1;
    static final int TOUCH_ENDED = 2;
    static final int TOUCH_CANCELLED = 3;

    private final RaVavad bridge;
    private final String resourceDir;
    private final String writableDir;

    TarvoloRenderer(RaVavad bridge, String resourceDir, String writableDir) {
        this.bridge = bridge;
        this.resourceDir = resourceDir;
        this.writableDir = writableDir;
    }

    @Override
    public void onSurfaceCreated(GL10 unused, EGLConfig config) {
        // The bridge comes first: the library asks it for device facts while it launches.
        bridge.init(bridge);
        nativeSetPaths(resourceDir, writableDir);
    }

    @Override
    public void onSurfaceChanged(GL10 unused, int width, int height) {
        nativeInit(width, height);
    }

    @Override
    public void onDrawFrame(GL10 unused) {
        nativeRender();
    }

    static native void nativeSetPaths(String resourceDir, String writableDir);
    static native void nativeInit(int width, int height);
    static native void nativeRender();
    static native void nativeTouch(int action, int id, float x, float y);
    static native void nativeOnPause();
    static native void nativeOnResume();
}
