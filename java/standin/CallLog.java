// Shared machinery of the desktop stand-ins: the record of calls of one stand-in class, its configurable
// answers and the methods told to throw. Answers come from a test's settings first (a text set for a
// number or flag is parsed), then from the system property "brivel.standin.<key>" (brivel-host
// --java-set), then from the stand-in's built-in default.
package standin;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.function.Function;

public final class CallLog {
    private static final String PROPERTY_PREFIX = "brivel.standin.";

    private final List<String> calls = new ArrayList<>();
    private final Map<String, Object> values = new HashMap<>();
    private final Map<String, String> throwing = new HashMap<>();

    // Records "method(arg,arg)" and throws when the method was told to.
    public synchronized void record(String method, Object... args) {
        StringBuilder text = new StringBuilder(method).append('(');
        for (int i = 0; i < args.length; ++i) {
            if (i > 0) text.append(',');
            text.append(format(args[i]));
        }
        calls.add(text.append(')').toString());
        String message = throwing.get(method);
        if (message != null) throw new IllegalStateException(message);
    }

    // Every recorded call since the last reset, one per line.
    public synchronized String getCalls() {
        return String.join("\n", calls);
    }

    // The calls recorded since the last take or reset, which are then forgotten.
    public synchronized String takeCalls() {
        String text = String.join("\n", calls);
        calls.clear();
        return text;
    }

    public synchronized void reset() {
        calls.clear();
        values.clear();
        throwing.clear();
    }

    public synchronized void set(String key, Object value) {
        values.put(key, value);
    }

    // Makes `method` throw an IllegalStateException with `message` after recording; null stops it.
    public synchronized void throwOn(String method, String message) {
        if (message == null) {
            throwing.remove(method);
        } else {
            throwing.put(method, message);
        }
    }

    public synchronized String getString(String key, String fallback) {
        Object value = values.get(key);
        if (value instanceof String) return (String) value;
        if (values.containsKey(key) && value == null) return null;
        return System.getProperty(PROPERTY_PREFIX + key, fallback);
    }

    public synchronized int getInt(String key, int fallback) {
        Object value = values.get(key);
        if (value instanceof Integer) return (Integer) value;
        return parsed(key, value, Integer::parseInt, fallback);
    }

    public synchronized long getLong(String key, long fallback) {
        Object value = values.get(key);
        if (value instanceof Long) return (Long) value;
        return parsed(key, value, Long::parseLong, fallback);
    }

    public synchronized boolean getBoolean(String key, boolean fallback) {
        Object value = values.get(key);
        if (value instanceof Boolean) return (Boolean) value;
        return parsed(key, value, Boolean::parseBoolean, fallback);
    }

    // A text set for the key, else the key's system property, parsed; the fallback when there is
    // neither or it does not parse.
    private static <T> T parsed(String key, Object value, Function<String, T> parse, T fallback) {
        String text = value instanceof String ? (String) value : System.getProperty(PROPERTY_PREFIX + key);
        if (text == null) return fallback;
        try {
            return parse.apply(text.trim());
        } catch (NumberFormatException error) {
            return fallback;
        }
    }

    // The native side's record format: true, 42, 1.5, "text" with \\, \" and \n escaped, null.
    static String format(Object value) {
        if (value == null) return "null";
        if (value instanceof String) {
            String text = (String) value;
            StringBuilder out = new StringBuilder("\"");
            for (int i = 0; i < text.length(); ++i) {
                char c = text.charAt(i);
                if (c == '\\' || c == '"') {
                    out.append('\\').append(c);
                } else if (c == '\n') {
                    out.append("\\n");
                } else {
                    out.append(c);
                }
            }
            return out.append('"').toString();
        }
        return String.valueOf(value);
    }
}
