#include <QtTest>

#include <QGroupBox>
#include <QHeaderView>
#include <QImageReader>
#include <QMimeDatabase>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include "app/cursorfile.h"
#include "picturelist/addfilescommand.h"

using namespace Qt::StringLiterals;

namespace {

const QString Resources = QStringLiteral(VARNELLO_RESOURCES_DIR);

// Whether a picture file states its own resolution: a pHYs chunk in a PNG,
// density units in a JPEG's JFIF header, pixels per metre in a BMP. GIF has
// no place for one.
bool statesResolution(const QByteArray& bytes, const QByteArray& format)
{
    if (format == "png") {
        return bytes.indexOf("pHYs") > 0;
    }
    if (format == "jpeg") {
        const qsizetype at = bytes.indexOf(QByteArray("JFIF\0", 5));
        return at > 0 && bytes.size() > at + 7 && bytes.at(at + 7) != 0;
    }
    if (format == "bmp") {
        return bytes.size() > 42 && qFromLittleEndian<qint32>(bytes.constData() + 38) > 0;
    }
    return false;
}

// The media types a desktop file declares: the menu entry's MimeType= list
// or the AppStream file's <mediatype> elements.
QStringList declaredTypes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    QStringList types;
    if (path.endsWith(u".desktop"_s)) {
        for (const QString& line : text.split(u'\n')) {
            if (line.startsWith(u"MimeType="_s))
                types = line.mid(9).split(u';', Qt::SkipEmptyParts);
        }
        return types;
    }
    static const QRegularExpression mediaType(u"<mediatype>([^<]*)</mediatype>"_s);
    for (const QRegularExpressionMatch& match : mediaType.globalMatch(text))
        types.append(match.captured(1));
    return types;
}

} // namespace

// The files that ship beside the program are ours and must stay usable: every
// sample readable and the set varied, the cursors loadable with their
// hotspots, the skin a valid style sheet, the icon compiled in.
class TestShippedFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void samplesAreVaried()
    {
        // The set itself is the same everywhere; it is checked where Qt reads
        // every format of it.
        if (!QImageReader::supportedImageFormats().contains("gif"))
            QSKIP("this Qt reads no GIF");
        const QFileInfoList files =
          QDir(Resources + u"/Samples"_s).entryInfoList(QDir::Files, QDir::Name);
        QVERIFY2(files.size() >= 8 && files.size() <= 12,
                 qPrintable(QString::number(files.size())));

        QSet<QByteArray> formats;
        qint64 totalBytes = 0;
        int portraits = 0, veryWide = 0, withResolution = 0, withoutResolution = 0;
        for (const QFileInfo& file : files) {
            QImageReader reader(file.filePath());
            const QByteArray format = reader.format();
            const QImage picture = reader.read();
            QVERIFY2(!picture.isNull(),
                     qPrintable(file.fileName() + u": "_s + reader.errorString()));
            formats.insert(format);
            totalBytes += file.size();
            portraits += picture.height() > picture.width();
            veryWide += picture.width() >= 4 * picture.height();
            QFile raw(file.filePath());
            QVERIFY(raw.open(QIODevice::ReadOnly));
            if (statesResolution(raw.readAll(), format))
                ++withResolution;
            else
                ++withoutResolution;
        }
        QCOMPARE(formats, (QSet<QByteArray>{ "png", "jpeg", "gif", "bmp" }));
        QVERIFY(portraits >= 1);
        QVERIFY(veryWide >= 1);
        QVERIFY(withResolution >= 2);
        QVERIFY(withoutResolution >= 2);
        QVERIFY2(totalBytes < 1024 * 1024, qPrintable(QString::number(totalBytes)));
    }

    void cursors_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QPoint>("hotSpot");
        // The hand acts at the tip of its pointing finger; the drag cursor has
        // no hotspot of its own and acts at its centre.
        QTest::newRow("hand pointer") << u"HAND-M.CUR"_s << QPoint(10, 1);
        QTest::newRow("drag cursor") << u"drag.ico"_s << QPoint(16, 16);
    }

    void cursors()
    {
        QFETCH(QString, file);
        QFETCH(QPoint, hotSpot);
        const std::optional<QCursor> cursor = LoadCursorFile(Resources + u'/' + file);
        QVERIFY(cursor.has_value());
        const QImage picture = cursor->pixmap().toImage();
        QCOMPARE(picture.size(), QSize(32, 32));
        QVERIFY(picture.hasAlphaChannel());
        QCOMPARE(qAlpha(picture.pixel(0, 31)), 0); // the corners are see-through
        QCOMPARE(qAlpha(picture.pixel(hotSpot)), 255);
        QCOMPARE(cursor->hotSpot(), hotSpot);
        // The program reads the bitmap itself: pixel for pixel what Qt's
        // own reader makes of the file.
        const QImage byQt = QImage(Resources + u'/' + file).convertToFormat(QImage::Format_ARGB32);
        QVERIFY(!byQt.isNull());
        QCOMPARE(picture.convertToFormat(QImage::Format_ARGB32), byQt);
    }

    void missingCursorFileGivesNoCursor()
    {
        QTemporaryDir dir;
        QVERIFY(!LoadCursorFile(dir.filePath(u"HAND-M.CUR"_s)).has_value());
    }

    // Qt warns about a style sheet it cannot parse when a widget is polished.
    void skinIsAValidStyleSheet()
    {
        QFile skin(Resources + u"/x/o.cjs"_s);
        QVERIFY(skin.open(QIODevice::ReadOnly));
        const QString sheet = QString::fromUtf8(skin.readAll());
        QVERIFY(sheet.contains(u"QPushButton"_s) && sheet.contains(u"QHeaderView::section"_s));
        QTest::failOnWarning(QRegularExpression(u".*"_s));

        QWidget window;
        window.setObjectName(u"Form1"_s);
        auto* list = new QTreeWidget(&window);
        list->setHeaderLabels({ u"Images"_s });
        new QTreeWidgetItem(list, { u"/pictures/a.png"_s });
        new QPushButton(u"Move Up"_s, &window);
        auto* frame = new QGroupBox(u"Options"_s, &window);
        new QRadioButton(u"Insert 1 Picture Per Slide"_s, frame);
        new QProgressBar(&window);
        window.setStyleSheet(sheet);
        window.resize(400, 300);
        window.show();
        QVERIFY(!window.grab().isNull());
    }

    void desktopFilesDeclareEveryPictureType_data();
    void desktopFilesDeclareEveryPictureType();

    void iconIsCompiledIn_data()
    {
        QTest::addColumn<QString>("resource");
        QTest::addColumn<int>("size");
        QTest::newRow("large icon") << u":/varnello/icon.png"_s << 256;
        QTest::newRow("small icon") << u":/varnello/icon-16.png"_s << 16;
    }

    void iconIsCompiledIn()
    {
        QFETCH(QString, resource);
        QFETCH(int, size);
        const QImage icon(resource);
        QCOMPARE(icon.size(), QSize(size, size));
        QCOMPARE(qAlpha(icon.pixel(0, 0)), 0); // rounded corners
        QCOMPARE(qAlpha(icon.pixel(size / 2, size / 2)), 255);
    }
};

void TestShippedFiles::desktopFilesDeclareEveryPictureType_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("the menu entry opens every picture type")
      << Resources + u"/linux/org.kelmaro.Varnello.desktop"_s;
    QTest::newRow("the AppStream file provides every picture type")
      << Resources + u"/linux/org.kelmaro.Varnello.metainfo.xml"_s;
}

void TestShippedFiles::desktopFilesDeclareEveryPictureType()
{
    QFETCH(QString, path);

    const QStringList declared = declaredTypes(path);
    QVERIFY(!declared.isEmpty());
    // Each pattern of the every-picture filter, by the type the desktop gives
    // its extension, under the type's name or one of its older aliases; an
    // extension the desktop knows no type for cannot be declared.
    const QMimeDatabase types;
    QStringList known;
    for (const QString& pattern : AddFilesCommand::InsertablePicturePatterns()) {
        const QMimeType type =
          types.mimeTypeForFile(u"x"_s + pattern.mid(1), QMimeDatabase::MatchExtension);
        if (type.isDefault())
            continue;
        const QStringList names = QStringList{ type.name() } + type.aliases();
        known += names;
        const bool listed = std::any_of(names.cbegin(), names.cend(), [&](const QString& name) {
            return declared.contains(name);
        });
        QVERIFY2(listed, qPrintable(pattern + u" as "_s + type.name()));
    }
    QVERIFY(known.size() >= 10);
    // Nothing declared that the program does not insert.
    for (const QString& type : declared)
        QVERIFY2(known.contains(type), qPrintable(type));
}

QTEST_MAIN(TestShippedFiles)
#include "tst_shippedfiles.moc"
