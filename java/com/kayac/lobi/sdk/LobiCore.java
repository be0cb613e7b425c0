// Desktop stand-in of the recording kit's core class: the three static methods the native
// side calls, each recorded. The "standIn..." methods are for tests and the host only.
package com.kayac.lobi.sdk;

import standin.CallLog;

public final class LobiCore {
    private static final CallLog LOG = new CallLog();

    private LobiCore() {}

    public static void prepareExternalId(String first, String second, String third) {
        LOG.record("prepareExternalId", first, second, third);
    }

    public static void enableStrictExid() {
        LOG.record("enableStrictExid");
    }

    public static void presentProfile() {
        LOG.record("presentProfile");
    }

    // Every recorded call since the last reset, one per line, as "method(arg,arg)".
    public static String standInGetCalls() {
        return LOG.getCalls();
    }

    // As standInGetCalls, then forgets them (the host prints each call once).
    public static String standInTakeCalls() {
        return LOG.takeCalls();
    }

    public static void standInReset() {
        LOG.reset();
    }

    // Makes `method` throw (after recording) with `message`; null stops it.
    public static void standInThrowOn(String method, String message) {
        LOG.throwOn(method, message);
    }
}
