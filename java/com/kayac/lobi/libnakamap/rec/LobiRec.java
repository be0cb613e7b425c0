// Desktop stand-in of the recording kit's recorder class, which this project names LobiRec inside
// the kit's package "com/kayac/lobi/libnakamap/rec". Each call is recorded; the
// recorder keeps the state a real one would (capturing, a kept video), and the answers of
// "isSupported" (true), "openPostVideoActivity", "openLobiPlayActivity" (true) and "uploadQueueCount"
// (0) are configurable. The "standIn..." methods are for tests and the host only.
package com.kayac.lobi.libnakamap.rec;

import standin.CallLog;

public final class LobiRec {
    private static final CallLog LOG = new CallLog();

    private static boolean recorderSwitch = false;
    private static boolean capturing = false;
    private static boolean movie = false;

    private LobiRec() {}

    public static void setRecorderSwitch(boolean on) {
        LOG.record("setRecorderSwitch", on);
        synchronized (LobiRec.class) {
            recorderSwitch = on;
        }
    }

    public static synchronized boolean getRecorderSwitch() {
        LOG.record("getRecorderSwitch");
        return recorderSwitch;
    }

    public static synchronized boolean hasMovie() {
        LOG.record("hasMovie");
        return movie;
    }

    public static boolean isSupported() {
        LOG.record("isSupported");
        return LOG.getBoolean("isSupported", true);
    }

    public static synchronized boolean isCapturing() {
        LOG.record("isCapturing");
        return capturing;
    }

    public static synchronized boolean removeUnretainedVideo() {
        LOG.record("removeUnretainedVideo");
        boolean removed = movie;
        movie = false;
        return removed;
    }

    public static void startRecording() {
        LOG.record("startRecording");
        boolean supported = LOG.getBoolean("isSupported", true);
        synchronized (LobiRec.class) {
            capturing = supported;
        }
    }

    public static synchronized void stopRecording() {
        LOG.record("stopRecording");
        if (capturing) movie = true;
        capturing = false;
    }

    public static void pauseRecording() {
        LOG.record("pauseRecording");
    }

    public static void resumeRecording() {
        LOG.record("resumeRecording");
    }

    public static void setLiveWipeStatus(int status) {
        LOG.record("setLiveWipeStatus", status);
    }

    public static void setWipeSquareSize(int size) {
        LOG.record("setWipeSquareSize", size);
    }

    public static void setCapturePerFrame(int frames) {
        LOG.record("setCapturePerFrame", frames);
    }

    public static void initOpenSLAudio(int sampleRate) {
        LOG.record("initOpenSLAudio", sampleRate);
    }

    public static void setWipePosition(int x, int y) {
        LOG.record("setWipePosition", x, y);
    }

    public static void setMicEnable(boolean on) {
        LOG.record("setMicEnable", on);
    }

    public static void setHideFaceOnPreview(boolean on) {
        LOG.record("setHideFaceOnPreview", on);
    }

    public static void setPreventSpoiler(boolean on) {
        LOG.record("setPreventSpoiler", on);
    }

    public static void setStickyRecording(boolean on) {
        LOG.record("setStickyRecording", on);
    }

    public static void setMicVolume(double volume) {
        LOG.record("setMicVolume", volume);
    }

    public static void setGameSoundVolume(double volume) {
        LOG.record("setGameSoundVolume", volume);
    }

    public static boolean openPostVideoActivity(String title, String description, long score, String category,
                                                String text) {
        LOG.record("openPostVideoActivity", title, description, score, category, text);
        return LOG.getBoolean("openPostVideoActivity", true);
    }

    public static boolean openLobiPlayActivity() {
        LOG.record("openLobiPlayActivity");
        return LOG.getBoolean("openLobiPlayActivity", true);
    }

    public static boolean openLobiPlayActivity(String userId, String category, boolean flag, String text) {
        LOG.record("openLobiPlayActivity", userId, category, flag, text);
        return LOG.getBoolean("openLobiPlayActivity", true);
    }

    public static int uploadQueueCount() {
        LOG.record("uploadQueueCount");
        return LOG.getInt("uploadQueueCount", 0);
    }

    // Every recorded call since the last reset, one per line, as "method(arg,arg)".
    public static String standInGetCalls() {
        return LOG.getCalls();
    }

    // As standInGetCalls, then forgets them (the host prints each call once).
    public static String standInTakeCalls() {
        return LOG.takeCalls();
    }

    // Forgets the calls, the configured answers, the throwing methods and the recorder's state.
    public static synchronized void standInReset() {
        LOG.reset();
        recorderSwitch = false;
        capturing = false;
        movie = false;
    }

    public static void standInSetString(String key, String value) {
        LOG.set(key, value);
    }

    public static void standInSetBoolean(String key, boolean value) {
        LOG.set(key, value);
    }

    public static void standInSetInt(String key, int value) {
        LOG.set(key, value);
    }

    // Makes `method` throw (after recording) with `message`; null stops it.
    public static void standInThrowOn(String method, String message) {
        LOG.throwOn(method, message);
    }
}
