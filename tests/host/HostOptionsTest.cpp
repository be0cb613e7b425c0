// The host's command line: what each option sets, and the clear refusals of bad ones.
#include "HostOptions.h"

#include <gtest/gtest.h>

namespace {

using host::HostOptions;
using host::ParseOutcome;

// Builds an argv-like list: the program name goes in at index 0, so the callers list only the
// options. args is taken by value, which leaves the caller's table unchanged by the insert.
ParseOutcome Parse(std::vector<const char*> args, HostOptions& options, std::string& error) {
    args.insert(args.begin(), "brivel-host");
    return host::ParseHostOptions(static_cast<int>(args.size()), args.data(), options, error);
}

TEST(HostOptionsTest, EachOptionSetsItsField) {
    HostOptions options;
    std::string error;
    // The line mixes both spellings, "--frames 120" and "--fps=30", so each form is covered. It is
    // an ASSERT because the field checks below mean nothing after a failed parse.
    ASSERT_EQ(
        Parse({"--frames",    "120",    "--fps=30",     "--size",          "1920x1080",        "--jvm",
               "--classpath", "/x.jar", "--java-set",   "getDeviceID=a=b", "--jvm-option",     "-Xcheck:jni",
               "--renderer",  "gles2",  "--script",     "s.txt",           "--screenshot-dir", "/tmp",
               "--scene",     "test",   "--screenshot", "end.png",         "--quiet",          "--devserver",
               "--dpi",       "320",    "--seed",       "20140711",        "--now=1798599600"},
              options, error),
        ParseOutcome::Run)
        << error;
    EXPECT_EQ(options.frames, 120);
    EXPECT_EQ(options.fps, 30.0);
    EXPECT_EQ(options.width, 1920);
    EXPECT_EQ(options.height, 1080);
    EXPECT_TRUE(options.jvm);
    EXPECT_EQ(options.classPath, "/x.jar");
    // The setting is stored whole. Its value contains a second "=", which must survive.
    EXPECT_EQ(options.javaSettings, std::vector<std::string>{"getDeviceID=a=b"});
    EXPECT_EQ(options.jvmOptions, std::vector<std::string>{"-Xcheck:jni"});
    EXPECT_EQ(options.renderer, "gles2");
    EXPECT_EQ(options.scriptPath, "s.txt");
    EXPECT_EQ(options.screenshotDir, "/tmp");
    EXPECT_EQ(options.scene, "test");
    EXPECT_EQ(options.screenshotPath, "end.png");
    EXPECT_TRUE(options.quiet);
    EXPECT_TRUE(options.devServer);
    EXPECT_EQ(options.dpi, 320.0);
    EXPECT_EQ(options.seed, 20140711);
    EXPECT_EQ(options.now, 1798599600);

    HostOptions defaults;
    // An empty command line is valid and leaves every field at its default.
    EXPECT_EQ(Parse({}, defaults, error), ParseOutcome::Run);
    // -1 stands for no frame count given; the option itself refuses negative numbers, so the two
    // cannot be confused.
    EXPECT_EQ(defaults.frames, -1);
    EXPECT_EQ(defaults.width, 1136);
    EXPECT_EQ(defaults.height, 640);
    EXPECT_EQ(defaults.renderer, "gles2");
    EXPECT_EQ(defaults.scene, "game");
    EXPECT_EQ(defaults.dpi, 160.0);
    EXPECT_FALSE(defaults.debugMenu);
    // Seed and time are optional values, so "not given" stays distinct from a given 0.
    EXPECT_FALSE(defaults.seed.has_value());
    EXPECT_FALSE(defaults.now.has_value());
    // Help is returned even though a valid option precedes it. This parse reuses the defaults
    // object, so it must stay after the checks above.
    EXPECT_EQ(Parse({"--frames", "5", "-h"}, defaults, error), ParseOutcome::Help);
}

TEST(HostOptionsTest, BadOptionsAreRefusedWithTheReason) {
    // The reason is only a part of the expected message, so the rest of the wording may change
    // freely.
    struct Case {
        std::vector<const char*> args;
        const char* reason;
    };
    // The rows cover unknown names, missing values, malformed or out-of-range values, and options
    // that depend on another. "12a" must fail although it starts with a number, and "nan" although
    // it can parse as a floating-point number. 2147483648 is one more than the largest signed
    // 32-bit value. The last kind needs the whole line: "--java-set a=b" is well formed but is
    // refused without --jvm.
    const Case cases[] = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"frames"}, "unknown option"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "-1"}, "--frames wants"},
        {{"--frames", "12a"}, "--frames wants"},
        {{"--frames", "99999999999999"}, "--frames wants"},
        {{"--fps", "0"}, "--fps wants"},
        {{"--fps", "nan"}, "--fps wants"},
        {{"--size", "1920"}, "--size wants"},
        {{"--size", "0x640"}, "--size wants"},
        {{"--size", "1920x1080x3"}, "--size wants"},
        {{"--renderer", "vulkan"}, "--renderer is null or gles2"},
        {{"--jvm=yes"}, "--jvm takes no value"},
        {{"--java-set", "novalue"}, "--java-set wants KEY=VALUE"},
        {{"--jvm", "--jvm-option", "Xmx1g"}, "--jvm-option wants"},
        {{"--java-set", "a=b"}, "need --jvm"},
        {{"--script", ""}, "--script wants a file"},
        {{"--scene", "title"}, "--scene is game, empty, test or showcase"},
        {{"--renderer", "null", "--screenshot", "a.png"}, "--screenshot needs --renderer gles2"},
        {{"--dpi", "20"}, "--dpi wants"},
        {{"--dpi", "x"}, "--dpi wants"},
        {{"--seed", "one"}, "--seed wants a whole number"},
        {{"--now", "-1"}, "--now wants seconds since 1970"},
        {{"--now", "2147483648"}, "--now wants seconds since 1970"},
        {{"--now", "12.5"}, "--now wants seconds since 1970"},
        {{"--debug-menu", "--scene", "test"}, "--debug-menu needs the game"},
    };
    for (const Case& c : cases) {
        // Each case needs fresh options. The row before "--java-set a=b" passes --jvm, and a flag
        // left over from it would satisfy the very rule being tested.
        HostOptions options;
        std::string error;
        EXPECT_EQ(Parse(c.args, options, error), ParseOutcome::Error) << c.args[0];
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(HostOptionsTest, TheUsageDocumentsEveryOptionAndCommand) {
    std::string usage = host::HostUsage();
    // The list is kept by hand, so a new option or script command has to be added here as well.
    // Words are searched as plain substrings: "--screenshot" alone would also match
    // "--screenshot-dir", so its entry includes FILE.
    for (const char* word : {"--frames",        "--fps",
                             "--size",          "--renderer",
                             "--script",        "--screenshot-dir",
                             "--jvm",           "--classpath",
                             "--java-set",      "--jvm-option",
                             "--scene",         "--screenshot FILE",
                             "--quiet",         "--help",
                             "--dpi",           "--debug-menu",
                             "--seed N",        "--now SECONDS",
                             "wait N",          "wait-scene KEY",
                             "wait-aim",        "pull DEGREES LENGTH",
                             "wait-widget",     "tap-widget NAME",
                             "background",      "foreground",
                             "screenshot FILE", "webcall",
                             "java-set KEY",    "print"}) {
        EXPECT_NE(usage.find(word), std::string::npos) << word;
    }
}

}  // namespace
