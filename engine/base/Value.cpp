/*
 * Creates autoreleased value objects and reads numbers and truth values from a String's text.
 */
#include "engine/base/Value.h"

#include <cstdlib>

namespace eng {

String* String::create(std::string text) {
    return MakeAutoreleased<String>(std::move(text));
}

int String::intValue() const {
    // Parsing stops at the first character that does not fit, so "12abc" gives 12.
    return std::atoi(mText.c_str());
}
float String::floatValue() const {
    return std::strtof(mText.c_str(), nullptr);
}
double String::doubleValue() const {
    return std::strtod(mText.c_str(), nullptr);
}

// The match is exact: "False", "0.0" and " 0" all count as true.
bool String::boolValue() const {
    // Empty, "0" and "false" are false, as text settings are usually written.
    return !(mText.empty() || mText == "0" || mText == "false");
}

Bool* Bool::create(bool value) {
    return MakeAutoreleased<Bool>(value);
}
Integer* Integer::create(int value) {
    return MakeAutoreleased<Integer>(value);
}
Float* Float::create(float value) {
    return MakeAutoreleased<Float>(value);
}
Double* Double::create(double value) {
    return MakeAutoreleased<Double>(value);
}

}  // namespace eng
