#pragma once

#include <QString>

namespace tinterra {

inline constexpr char16_t kLeftToRightIsolate = u'\u2066';
inline constexpr char16_t kFirstStrongIsolate = u'\u2068';
inline constexpr char16_t kPopDirectionalIsolate = u'\u2069';

// `text` without the characters that steer bidirectional layout (marks, embeddings,
// overrides, isolates), so an inserted value cannot reorder the message around it.
QString withoutBidiControls(const QString& text);

// Whether `text` is made only of number characters of any script, white space and the signs
// that appear in formatted numbers (. , : × % ٪ ٫ ٬ + -); empty text is not.
bool looksNumeric(const QString& text);

// `text` between a left-to-right isolate and its pop.
QString isolateLeftToRight(const QString& text);

// A value for insertion into a message: bidi controls removed, then isolated left to right
// when it looks like a number and by its first strong character otherwise.
QString isolateValue(const QString& text);

}  // namespace tinterra
