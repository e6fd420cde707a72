package org.tarvolo.game;

import android.app.Activity;
import android.content.res.AssetManager;
import android.opengl.GLSurfaceView;
import android.os.Bundle;
import android.util.Log;
import android.view.MotionEvent;

import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;

/**
 * The game's one activity: a GL ES 2.0 surface whose renderer drives the library. Touches,
 * pause and resume are queued onto the GL thread, where the engine runs.
 */
public final class TarvoloActivity extends Activity {
    private static final String TAG = "Tarvolo";

    private GLSurfaceView view;

    @Override
    protected void onCreate(Bundle state) {
        super.onCreate(state);
        File resources = new File(getFilesDir(), "resources");
        unpackResources(resources);

        view = new GLSurfaceView(this);
        view.setEGLContextClientVersion(2);
        // Textures live in the context; keeping it across pauses keeps them valid.
        view.setPreserveEGLContextOnPause(true);
        RaVavad bridge = new RaVavad(this, view);
        view.setRenderer(new TarvoloRenderer(bridge, resources.getPath() + "/",
                getFilesDir().getPath() + "/"));
        setContentView(view);
    }

    @Override
    protected void onPause() {
        super.onPause();
        view.queueEvent(TarvoloRenderer::nativeOnPause);
        view.onPause();
    }

    @Override
    protected void onResume() {
        super.onResume();
        view.onResume();
        view.queueEvent(TarvoloRenderer::nativeOnResume);
    }

    @Override
    public boolean onTouchEvent(MotionEvent event) {
        final int action = event.getActionMasked();
        final int phase;
        switch (action) {
            case MotionEvent.ACTION_DOWN:
            case MotionEvent.ACTION_POINTER_DOWN:
                phase = TarvoloRenderer.TOUCH_BEGAN;
                break;
            case MotionEvent.ACTION_MOVE:
                phase = TarvoloRenderer.TOUCH_MOVED;
                break;
            case MotionEvent.ACTION_UP:
            case MotionEvent.ACTION_POINTER_UP:
                phase = TarvoloRenderer.TOUCH_ENDED;
                break;
            case MotionEvent.ACTION_CANCEL:
                phase = TarvoloRenderer.TOUCH_CANCELLED;
                break;
            default:
                return super.onTouchEvent(event);
        }
        // A move reports every pointer; the other phases only the one that changed.
        final boolean all = phase == TarvoloRenderer.TOUCH_MOVED || phase == TarvoloRenderer.TOUCH_CANCELLED;
        final int first = all ? 0 : event.getActionIndex();
        final int last = all ? event.getPointerCount() - 1 : first;
        for (int i = first; i <= last; ++i) {
            final int id = event.getPointerId(i);
            final float x = event.getX(i);
            final float y = event.getY(i);
            view.queueEvent(() -> TarvoloRenderer.nativeTouch(phase, id, x, y));
        }
        return true;
    }

    /** Copies the APK's assets to files the engine reads, once per installed version. */
    private void unpackResources(File target) {
        File stamp = new File(target, ".version");
        String version = String.valueOf(new File(getApplicationInfo().sourceDir).lastModified());
        if (stamp.exists() && version.equals(readAll(stamp))) return;
        try {
            copyAssets(getAssets(), "resources", target);
            try (OutputStream out = new FileOutputStream(stamp)) {
                out.write(version.getBytes("UTF-8"));
            }
        } catch (IOException e) {
            Log.e(TAG, "cannot unpack the game's resources", e);
        }
    }

    private static void copyAssets(AssetManager assets, String path, File target) throws IOException {
        String[] children = assets.list(path);
        if (children == null || children.length == 0) {
            target.getParentFile().mkdirs();
            try (InputStream in = assets.open(path); OutputStream out = new FileOutputStream(target)) {
                byte[] buffer = new byte[64 * 1024];
                for (int n; (n = in.read(buffer)) > 0; ) out.write(buffer, 0, n);
            }
            return;
        }
        target.mkdirs();
        for (String child : children) {
            copyAssets(assets, path.isEmpty() ? child : path + "/" + child, new File(target, child));
        }
    }

    private static String readAll(File file) {
        try (InputStream in = new java.io.FileInputStream(file)) {
            java.io.ByteArrayOutputStream bytes = new java.io.ByteArrayOutputStream();
            byte[] buffer = new byte[256];
            for (int n; (n = in.read(buffer)) > 0; ) bytes.write(buffer, 0, n);
            return bytes.toString("UTF-8");
        } catch (IOException e) {
            return "";
        }
    }
}
