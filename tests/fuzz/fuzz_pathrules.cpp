// Path texts and file names: what a drop, a folder walk or the settings file
// hand over. The file-name rules must keep every POSIX name's bytes, the
// wildcard rule must match as its definition says, natural order must be an
// order, and the path helpers must keep what they promise of a path.
#include <QStringList>
#include <algorithm>
#include <vector>

#include "core/pathhelpers.h"
#include "fuzzcheck.h"
#include "platform/filenamerules.h"

namespace {

// The wildcard rule by its definition, position by position.
bool matchesByDefinition(QStringView pattern, QStringView name)
{
    if (pattern == u"*.*")
        return true;
    const auto same = [](QChar a, QChar b) {
        return a == b || a.toCaseFolded() == b.toCaseFolded();
    };
    const size_t columns = size_t(name.size()) + 1;
    std::vector<char> previous(columns, 0);
    std::vector<char> current(columns, 0);
    previous[0] = 1;
    for (const QChar p : pattern) {
        current[0] = p == u'*' && previous[0];
        for (size_t j = 1; j < columns; ++j) {
            if (p == u'*')
                current[j] = previous[j] || current[j - 1];
            else
                current[j] = previous[j - 1] && (p == u'?' || same(p, name[qsizetype(j - 1)]));
        }
        std::swap(previous, current);
    }
    return previous[columns - 1];
}

QString without(QString text, QChar c)
{
    return text.remove(c);
}

// Windows: each run of backslashes inside the path keeps half of them,
// rounded up; a leading run becomes exactly two.
QString windowsByDefinition(const QString& path)
{
    QString result;
    qsizetype i = 0;
    while (i < path.size()) {
        if (path[i] != u'\\') {
            result.append(path[i++]);
            continue;
        }
        const qsizetype start = i;
        while (i < path.size() && path[i] == u'\\')
            ++i;
        const qsizetype run = i - start;
        result.append(QString(start == 0 ? 2 : (run + 1) / 2, u'\\'));
    }
    return result;
}

void checkPathHelpers(const QString& path)
{
    const QString posix = NormalizePath(path, PathSyntax::Posix);
    FUZZ_CHECK(!posix.contains(QStringLiteral("//")), Fuzz::codes(path));
    FUZZ_CHECK(without(posix, u'/') == without(path, u'/'), Fuzz::codes(path));
    FUZZ_CHECK(posix.startsWith(u'/') == path.startsWith(u'/'), Fuzz::codes(path));
    FUZZ_CHECK(NormalizePath(posix, PathSyntax::Posix) == posix, Fuzz::codes(path));

    const QString windows = NormalizePath(path, PathSyntax::Windows);
    FUZZ_CHECK(windows == windowsByDefinition(path),
               Fuzz::codes(path) + QStringLiteral(" gave ") + Fuzz::codes(windows));

    for (const PathSyntax syntax : { PathSyntax::Posix, PathSyntax::Windows }) {
        const QChar separator = PathSeparator(syntax);
        const QString name = FileNameOf(path, syntax);
        FUZZ_CHECK(!name.contains(separator), Fuzz::codes(path));
        FUZZ_CHECK(path.endsWith(name), Fuzz::codes(path));
        FUZZ_CHECK(path.size() == name.size() || path[path.size() - name.size() - 1] == separator,
                   Fuzz::codes(path));
    }
}

void checkNaturalOrder(const QStringList& names)
{
    QStringList sorted = names;
    SortNaturally(sorted);
    QStringList plain = names;
    QStringList plainSorted = sorted;
    std::sort(plain.begin(), plain.end());
    std::sort(plainSorted.begin(), plainSorted.end());
    FUZZ_CHECK(plain == plainSorted, QStringLiteral("not a permutation"));
    QStringList again = sorted;
    SortNaturally(again);
    FUZZ_CHECK(again == sorted, QStringLiteral("sorting the sorted list moved names"));
    // Long lists are sorted by keys, short ones by comparing: the same order.
    constexpr qsizetype Short = 63;
    if (sorted.size() > Short) {
        QStringList head = names.mid(0, Short);
        SortNaturally(head);
        QStringList headInLong;
        QStringList remaining = names.mid(0, Short);
        for (const QString& name : std::as_const(sorted)) {
            if (remaining.removeOne(name))
                headInLong.append(name);
        }
        FUZZ_CHECK(head == headInLong, QStringLiteral("keys and comparisons order differently"));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    // Every POSIX name survives the trip through a QString.
    const QString decoded = DecodeFileName(bytes);
    FUZZ_CHECK(EncodeFileName(decoded) == bytes, Fuzz::codes(bytes));
    FUZZ_CHECK(DecodeFileName(EncodeFileName(decoded)) == decoded, Fuzz::codes(bytes));

    // The same bytes as UTF-16, which a Windows name may be (lone surrogates
    // included).
    const QString wide =
      QString(reinterpret_cast<const QChar*>(bytes.constData()), bytes.size() / 2);
    for (const QString& text : { decoded, wide }) {
        checkPathHelpers(text);
        const qsizetype split = text.indexOf(u'\n');
        if (split >= 0) {
            const QStringView pattern = QStringView(text).left(split).left(64);
            const QStringView name = QStringView(text).mid(split + 1).left(256);
            FUZZ_CHECK(WildcardMatch(pattern, name) == matchesByDefinition(pattern, name),
                       Fuzz::codes(pattern.toString()) + QStringLiteral(" against ") +
                         Fuzz::codes(name.toString()));
        }
        const QString star = QStringLiteral("*");
        FUZZ_CHECK(WildcardMatch(star, text), Fuzz::codes(text));
    }
    checkNaturalOrder(decoded.split(u'\n'));
    return 0;
}
