package com.chartboost.sdk;

import java.util.ArrayList;
import java.util.HashSet;
import java.util.List;
import java.util.Set;

/** The interstitial network's entry class, with the methods the game calls, recording them. */
public final class Chartboost {
    private static final Chartboost SHARED = new Chartboost();

    public final Set<String> cachedLocations = new HashSet<>();
    public final List<String> calls = new ArrayList<>();

    public static Chartboost sharedChartboost() {
        return SHARED;
    }

    public boolean hasCachedInterstitial(String location) {
        calls.add("hasCachedInterstitial " + location);
        return cachedLocations.contains(location);
    }

    public void showInterstitial(String location) {
        calls.add("showInterstitial " + location);
        cachedLocations.remove(location);
    }

    public void cacheInterstitial(String location) {
        calls.add("cacheInterstitial " + location);
    }

    public void showMoreApps() {
        calls.add("showMoreApps");
    }

    public void cache(String location) {
        cachedLocations.add(location);
    }

    public String[] takeCalls() {
        String[] taken = calls.toArray(new String[0]);
        calls.clear();
        return taken;
    }
}
