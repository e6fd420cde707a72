package org.tarvolo.game;

import android.app.Activity;
import android.app.AlertDialog;
import android.content.Intent;
import android.content.pm.PackageManager;
import android.net.Uri;
import android.opengl.GLSurfaceView;
import android.os.Build;
import android.os.Environment;
import android.provider.Settings;
import android.util.Log;

import androidx.core.content.FileProvider;

import java.io.File;
import java.text.DateFormat;
import java.text.SimpleDateFormat;
import java.util.Date;
import java.util.Locale;
import java.util.TimeZone;

/**
 * The bridge object: what the library asks of Android, and the natives it answers. The library
 * calls these methods on the GL thread; dialogs and intents move to the UI thread, and what
 * the player answers comes back to the GL thread through the surface's event queue.
 */
public final class RaVavad {
    private static final String TAG = "Tarvolo";

    private final Activity activity;
    private final GLSurfaceView view;

    RaVavad(Activity activity, GLSurfaceView view) {
        this.activity = activity;
        this.view = view;
    }

    public native void init(RaVavad bridge);
    public native void pauseGame();
    public native void resumeGame();
    public native void neverRate();
    public native String getAdmobID();
    public native String getAdmobSign();
    public native void cached(int first);

    // -- Device and app facts -------------------------------------------------------------

    public String getAppID() {
        return activity.getPackageName();
    }

    /** Android's id for this app on this device; it differs between apps and signing keys. */
    public String getDeviceID() {
        return Settings.Secure.getString(activity.getContentResolver(), Settings.Secure.ANDROID_ID);
    }

    public String getAppVersionName() {
        try {
            return activity.getPackageManager().getPackageInfo(activity.getPackageName(), 0).versionName;
        } catch (PackageManager.NameNotFoundException e) {
            return "";
        }
    }

    public String getAppTitle() {
        return activity.getApplicationInfo().loadLabel(activity.getPackageManager()).toString();
    }

    public String getAndroidOSType() {
        return "android";
    }

    public String getAndroidOSVersion() {
        return Build.VERSION.RELEASE;
    }

    public String getAndroidModelType() {
        return Build.MODEL;
    }

    public String getManufacturer() {
        return Build.MANUFACTURER;
    }

    public String getExeFile() {
        return activity.getApplicationInfo().sourceDir;
    }

    public String getLanguage() {
        return Locale.getDefault().getLanguage();
    }

    public String getCountry() {
        return Locale.getDefault().getCountry();
    }

    public String getTimezoneInMinute() {
        return String.valueOf(TimeZone.getDefault().getOffset(System.currentTimeMillis()) / 60000);
    }

    public String getLocaleDate() {
        return DateFormat.getDateInstance(DateFormat.SHORT).format(new Date());
    }

    public String getLocaleTime() {
        return DateFormat.getTimeInstance(DateFormat.MEDIUM).format(new Date());
    }

    public String getLocaleWeekDay() {
        return new SimpleDateFormat("EEEE", Locale.getDefault()).format(new Date());
    }

    // -- Dialogs ----------------------------------------------------------------------------

    /** A promotion for another app; "yes" opens its address when it is a web address. */
    public void showAd(String title, String text, String url, String yes, String no) {
        activity.runOnUiThread(() -> new AlertDialog.Builder(activity)
                .setTitle(title)
                .setMessage(text)
                .setPositiveButton(yes, (d, w) -> openWebAddress(url))
                .setNegativeButton(no, null)
                .show());
    }

    /** The rate prompt: rating, or saying never, stops it for good. */
    public void showRate(String name, String url) {
        activity.runOnUiThread(() -> new AlertDialog.Builder(activity)
                .setTitle(name)
                .setMessage(activity.getString(R.string.rate_text, name))
                .setPositiveButton(R.string.rate_now, (d, w) -> {
                    view.queueEvent(this::neverRate);
                    openWebAddress(url);
                })
                .setNeutralButton(R.string.rate_later, null)
                .setNegativeButton(R.string.rate_never, (d, w) -> view.queueEvent(this::neverRate))
                .show());
    }

    // The address comes from the configuration server: only web pages are opened.
    private void openWebAddress(String url) {
        Uri uri = url == null ? null : Uri.parse(url);
        String scheme = uri == null ? null : uri.getScheme();
        if (scheme == null || !(scheme.equalsIgnoreCase("http") || scheme.equalsIgnoreCase("https"))) {
            Log.w(TAG, "not opening an address that is not a web page");
            return;
        }
        try {
            activity.startActivity(new Intent(Intent.ACTION_VIEW, uri));
        } catch (android.content.ActivityNotFoundException e) {
            Log.w(TAG, "no app opens web pages", e);
        }
    }

    // -- Files and sharing ----------------------------------------------------------------

    /** A file of that name in the app's own pictures folder; null when there is none. */
    public String getSDCardPath(String name) {
        if (name == null || name.isEmpty() || name.contains("/") || name.equals("..")) return null;
        File dir = activity.getExternalFilesDir(Environment.DIRECTORY_PICTURES);
        if (dir == null || !(dir.isDirectory() || dir.mkdirs())) return null;
        return new File(dir, name).getPath();
    }

    /** The share sheet with the message and, when it was saved, the picture. */
    public void doShare(String message, String text, String path) {
        activity.runOnUiThread(() -> {
            Intent send = new Intent(Intent.ACTION_SEND);
            send.putExtra(Intent.EXTRA_SUBJECT, message);
            send.putExtra(Intent.EXTRA_TEXT, text);
            send.setType("text/plain");
            if (path != null) {
                Uri picture = FileProvider.getUriForFile(activity,
                        activity.getPackageName() + ".files", new File(path));
                send.putExtra(Intent.EXTRA_STREAM, picture);
                send.setType("image/png");
                send.addFlags(Intent.FLAG_GRANT_READ_URI_PERMISSION);
            }
            activity.startActivity(Intent.createChooser(send, activity.getString(R.string.share_title)));
        });
    }

    // -- Ads --------------------------------------------------------------------------------

    /** No ad network is linked into this build, so no ad is ever shown. */
    public boolean showAdmobAdReal() {
        return false;
    }

    public boolean showInmobiAd() {
        return false;
    }
}
