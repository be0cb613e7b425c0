// Reference-counted value objects: String (UTF-8 text), Bool, Integer, Float and Double. They carry plain
// values through the engine's containers, notifications and scene parameters; create() returns an
// autoreleased object (it lives to the end of the frame unless retained).
#pragma once

#include <string>

#include "engine/base/Ref.h"

namespace eng {

class String final : public Ref {
public:
    explicit String(std::string text = {}) : mText(std::move(text)) {}
    // The text of `size` bytes at `data`, copied once (a std::string argument would be copied again).
    String(const char* data, size_t size) : mText(data, size) {}
    static String* create(std::string text);

    const std::string& getString() const { return mText; }
    const char* getCString() const { return mText.c_str(); }
    // Length in bytes.
    size_t length() const { return mText.size(); }
    // Same text.
    bool isEqual(const String* other) const { return other && other->mText == mText; }
    bool isEqual(const std::string& text) const { return mText == text; }
    // Leading number of the text as the C library reads it (0 when there is none).
    int intValue() const;
    float floatValue() const;
    double doubleValue() const;
    bool boolValue() const;

private:
    std::string mText;
};

class Bool final : public Ref {
public:
    explicit Bool(bool value = false) : mValue(value) {}
    static Bool* create(bool value);
    bool getValue() const { return mValue; }

private:
    bool mValue;
};

class Integer final : public Ref {
public:
    explicit Integer(int value = 0) : mValue(value) {}
    static Integer* create(int value);
    int getValue() const { return mValue; }

private:
    int mValue;
};

class Float final : public Ref {
public:
    explicit Float(float value = 0.0f) : mValue(value) {}
    static Float* create(float value);
    float getValue() const { return mValue; }

private:
    float mValue;
};

class Double final : public Ref {
public:
    explicit Double(double value = 0.0) : mValue(value) {}
    static Double* create(double value);
    double getValue() const { return mValue; }

private:
    double mValue;
};

}  // namespace eng
