// The scrambled sample list: written by the program, but read back from a
// settings file anyone may edit. Every path without a code 0 must come back
// as it went in, as its own bytes; the scrambled text holds only codes 1 to
// 255; and the byte rules undo each other for any key.
#include "core/scramble.h"
#include "fuzzcheck.h"
#include "platform/filenamerules.h"

namespace {

bool onlyCodes1To255(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 1 || c.unicode() > 255)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    // The first line is the key of the byte rules, the rest a POSIX path's bytes.
    const qsizetype newline = input.indexOf('\n');
    const QByteArray key = newline < 0 ? QByteArray() : input.left(newline);
    QByteArray name = newline < 0 ? input : input.mid(newline + 1);
    // A path never holds code 0: it comes back as 255.
    name.replace('\0', "");

    // The path, as the program holds a POSIX name.
    const QString path = DecodeFileName(name);
    const QString scrambled = ScrambleText(path);
    FUZZ_CHECK(onlyCodes1To255(scrambled), Fuzz::codes(name));
    const QString back = UnscrambleText(scrambled);
    FUZZ_CHECK(back == path,
               Fuzz::codes(name) + QStringLiteral(" came back as ") + Fuzz::codes(back));
    FUZZ_CHECK(EncodeFileName(back) == name, Fuzz::codes(name));

    // The byte rules with the input's own key.
    if (!key.isEmpty()) {
        const QByteArray scrambledBytes = ScrambleBytes(name, key);
        FUZZ_CHECK(!scrambledBytes.contains('\0'), Fuzz::codes(name));
        FUZZ_CHECK(UnscrambleBytes(scrambledBytes, key) == name, Fuzz::codes(name));
    }

    // Whatever the stored text holds, it reads as some text, and a stored
    // text of codes 1 to 255 is what that text scrambles to: nothing read
    // from the store is lost.
    const QString stored = QString::fromLatin1(input);
    const QString read = UnscrambleText(stored);
    if (onlyCodes1To255(stored))
        FUZZ_CHECK(ScrambleText(read) == stored, Fuzz::codes(input));
    return 0;
}
