package org.tarvolo.game;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * The bridge class as the bridge's test sees it: it answers every getter from {@link #facts},
 * records every call in {@link #calls}, and declares the same native methods as the app's own.
 */
public class RaVavad {
    static {
        System.loadLibrary("tarvolo");
    }

    public native void init(RaVavad bridge);
    public native void pauseGame();
    public native void resumeGame();
    public native void neverRate();
    public native String getAdmobID();
    public native String getAdmobSign();
    public native void cached(int first);

    /** Getter answers by method name; a missing one answers null, "!throw" throws. */
    public final Map<String, String> facts = new HashMap<>();
    /** One line per call: the method, then its arguments, each with its code points. */
    public final List<String> calls = new ArrayList<>();
    public boolean admobShows;
    public boolean inmobiShows;
    public String sdCardPath;

    public void put(String method, String answer) {
        facts.put(method, answer);
    }

    public String[] takeCalls() {
        String[] taken = calls.toArray(new String[0]);
        calls.clear();
        return taken;
    }

    /** Each text as itself and as its code points, so a text spoiled on the way shows. */
    static String describe(String text) {
        if (text == null) return "null";
        StringBuilder out = new StringBuilder(text).append(" [");
        text.codePoints().forEach(c -> out.append(String.format("%X ", c)));
        return out.toString().trim() + "]";
    }

    private void record(String method, String... args) {
        StringBuilder line = new StringBuilder(method);
        for (String arg : args) line.append('|').append(describe(arg));
        calls.add(line.toString());
    }

    private String fact(String method) {
        record(method);
        String answer = facts.get(method);
        if ("!throw".equals(answer)) throw new IllegalStateException(method + " failed");
        return answer;
    }

    public String getAppID() { return fact("getAppID"); }
    public String getDeviceID() { return fact("getDeviceID"); }
    public String getAppVersionName() { return fact("getAppVersionName"); }
    public String getAppTitle() { return fact("getAppTitle"); }
    public String getAndroidOSType() { return fact("getAndroidOSType"); }
    public String getAndroidOSVersion() { return fact("getAndroidOSVersion"); }
    public String getAndroidModelType() { return fact("getAndroidModelType"); }
    public String getExeFile() { return fact("getExeFile"); }
    public String getLocaleWeekDay() { return fact("getLocaleWeekDay"); }
    public String getLanguage() { return fact("getLanguage"); }
    public String getCountry() { return fact("getCountry"); }
    public String getTimezoneInMinute() { return fact("getTimezoneInMinute"); }
    public String getLocaleDate() { return fact("getLocaleDate"); }
    public String getLocaleTime() { return fact("getLocaleTime"); }
    public String getManufacturer() { return fact("getManufacturer"); }

    public void showAd(String title, String text, String url, String yes, String no) {
        record("showAd", title, text, url, yes, no);
    }

    public void showRate(String name, String url) {
        record("showRate", name, url);
    }

    public String getSDCardPath(String name) {
        record("getSDCardPath", name);
        return sdCardPath == null ? null : sdCardPath + "/" + name;
    }

    public void doShare(String message, String again, String path) {
        record("doShare", message, again, path);
    }

    public boolean showAdmobAdReal() {
        record("showAdmobAdReal");
        return admobShows;
    }

    public boolean showInmobiAd() {
        record("showInmobiAd");
        return inmobiShows;
    }

    public void showBanner() {
        record("showBanner");
    }

    public RaVavad self() {
        record("self");
        return this;
    }
}
