/*
 * Checks PictureList, a list model of path texts addressed by 1-based positions, where 0 stands
 * for no entry or no selection, while Qt model rows stay 0-based. Each test builds a list with
 * AppendPath, changes it, and compares texts(), SelectedIndex(), entry ids, the change count or
 * the model signals caught by QSignalSpy. QAbstractItemModelTester watches several of the lists,
 * so every insertion, removal and layout change must also obey Qt's model rules.
 */
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

#include "picturelist/picturelist.h"

class TestPictureList : public QObject
{
    Q_OBJECT

private:
    // Appends the texts one at a time, so each becomes its own insertion; the tests add their
    // spies only after this runs.
    static void fill(PictureList& list, const QStringList& texts)
    {
        for (const QString& text : texts)
            list.AppendPath(text);
    }

private Q_SLOTS:
    void operationsKeepOrderAndPositions()
    {
        PictureList list;
        // Any breach of the model rules by the steps below fails the test through QtTest.
        QAbstractItemModelTester tester(&list,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        fill(list, { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") });
        list.AppendPath(QStringLiteral("A")); // duplicates allowed
        QCOMPARE(list.texts().join(u','), QStringLiteral("A,B,C,A"));

        // Positions count from 1: removing position 1 drops the first A and keeps the duplicate at
        // the end.
        list.RemoveAt(1);
        QCOMPARE(list.texts().join(u','), QStringLiteral("B,C,A"));
        QCOMPARE(list.TextAt(1), QStringLiteral("B"));

        list.InsertText(2, QStringLiteral("X"));
        // The list is B,X,C,A here, so inserting at 5, one past the last entry, appends.
        list.InsertText(5, QStringLiteral("end"));
        list.SetTextAt(1, QStringLiteral("b"));
        QCOMPARE(list.texts().join(u','), QStringLiteral("b,X,C,A,end"));
        // Model row 1 is position 2, so the view sees X there, not b.
        QCOMPARE(list.data(list.index(1)).toString(), QStringLiteral("X"));

        list.AppendPaths({ QStringLiteral("p"), QStringLiteral("q") });
        QCOMPARE(list.Count(), 7);
        list.Clear();
        QCOMPARE(list.Count(), 0);
        // Clearing an already empty list is allowed and keeps the row count at 0.
        list.Clear();
        QCOMPARE(list.rowCount(), 0);
    }

    // The selection belongs to an entry: it follows it through insertions and
    // removals and goes when the entry goes.
    void selectionFollowsItsEntry()
    {
        PictureList list;
        fill(list, { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") });
        QSignalSpy changed(&list, &PictureList::selectionChanged);
        // A freshly filled list has nothing selected.
        QCOMPARE(list.SelectedIndex(), 0);
        list.SelectAt(2);
        // Inserting above B pushes it from 2 to 3, and the selection moves with it; removing the
        // new entry brings it back to 2.
        list.InsertText(1, QStringLiteral("new"));
        QCOMPARE(list.SelectedIndex(), 3);
        list.RemoveAt(1);
        QCOMPARE(list.SelectedIndex(), 2);
        // Removing C, below the selection, leaves the selection at 2.
        list.RemoveAt(3);
        QCOMPARE(list.SelectedIndex(), 2);
        // Removing the selected entry clears the selection, and the last selectionChanged signal
        // carries 0.
        list.RemoveAt(2);
        QCOMPARE(list.SelectedIndex(), 0);
        QCOMPARE(changed.last().first().toInt(), 0);
        list.SelectAt(1);
        // Clear also clears the selection.
        list.Clear();
        QCOMPARE(list.SelectedIndex(), 0);
    }

    void entryIdentity()
    {
        PictureList list;
        fill(list, { QStringLiteral("A"), QStringLiteral("B") });
        // b names entry B itself, not position 2.
        const PictureList::EntryId b = list.IdAt(2);
        list.InsertText(1, QStringLiteral("first"));
        QCOMPARE(list.PositionOf(b), 3);
        // Changing the text keeps the id.
        list.SetTextAt(3, QStringLiteral("B2"));
        QCOMPARE(list.PositionOf(b), 3);
        // Once the entry is gone, its id is at position 0.
        list.RemoveAt(3);
        QCOMPARE(list.PositionOf(b), 0);
        // Positions outside 1..Count give the id 0.
        QCOMPARE(list.IdAt(0), PictureList::EntryId(0));
        QCOMPARE(list.IdAt(99), PictureList::EntryId(0));
    }

    // A new order for every entry is one layout change; entries keep their
    // identity, the selection and the view's indexes follow them.
    void arrangeMovesEveryEntryAtOnce()
    {
        PictureList list;
        QAbstractItemModelTester tester(&list,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        fill(
          list,
          { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D") });
        list.SelectAt(2);
        const PictureList::EntryId idOfA = list.IdAt(1);
        // Model row 2 is C at position 3; after the reorder the persistent index must follow C to
        // row 3.
        const QPersistentModelIndex rowOfC = list.index(2);
        QSignalSpy layoutChanged(&list, &PictureList::layoutChanged);
        QSignalSpy moved(&list, &PictureList::rowsMoved);
        QSignalSpy reset(&list, &PictureList::modelReset);

        // Each value is the old position of the entry that takes that place: D, old 4, goes first,
        // then A, B and C.
        list.Arrange({ 4, 1, 2, 3 });

        QCOMPARE(list.texts().join(u','), QStringLiteral("D,A,B,C"));
        QCOMPARE(layoutChanged.count(), 1);
        // The new order must not be reported as row moves or a reset.
        QCOMPARE(moved.count() + reset.count(), 0);
        // B was selected at 2 and now sits at 3.
        QCOMPARE(list.SelectedIndex(), 3);
        QCOMPARE(list.PositionOf(idOfA), 2);
        QCOMPARE(rowOfC.row(), 3);
    }

    void everyChangeCounts_data()
    {
        QTest::addColumn<QString>("change");
        for (const char* change : { "AppendPath",
                                    "AppendPaths",
                                    "InsertText",
                                    "RemoveAt",
                                    "Clear",
                                    "SetTextAt",
                                    "Arrange" })
            QTest::newRow(change) << QString::fromLatin1(change);
    }

    // A sort that reads off the window's thread knows from the count whether
    // the list is still the one it read.
    void everyChangeCounts()
    {
        QFETCH(QString, change);
        PictureList list;
        fill(list, { QStringLiteral("A"), QStringLiteral("B") });
        const quint64 before = list.ChangeCount();
        // Changing the selection must leave the count alone.
        list.SelectAt(1); // not a change of the entries
        QCOMPARE(list.ChangeCount(), before);
        if (change == u"AppendPath")
            list.AppendPath(QStringLiteral("C"));
        else if (change == u"AppendPaths")
            list.AppendPaths({ QStringLiteral("C") });
        else if (change == u"InsertText")
            list.InsertText(1, QStringLiteral("C"));
        else if (change == u"RemoveAt")
            list.RemoveAt(1);
        else if (change == u"Clear")
            list.Clear();
        else if (change == u"SetTextAt")
            list.SetTextAt(1, QStringLiteral("C"));
        else
            list.Arrange({ 2, 1 });
        // Only a rise is required, not a rise of exactly one.
        QVERIFY(list.ChangeCount() > before);
    }

    void listContains_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("contained");
        QTest::newRow("empty list") << QStringList() << QStringLiteral("a.jpg") << false;
        QTest::newRow("exact text")
          << QStringList{ QStringLiteral("/p/a.jpg"), QStringLiteral("/p/a.jpg") }
          << QStringLiteral("/p/a.jpg") << true;
        // Matching is by exact, case-sensitive text.
        QTest::newRow("case differs")
          << QStringList{ QStringLiteral("/p/A.jpg") } << QStringLiteral("/p/a.jpg") << false;
        QTest::newRow("last entry")
          << QStringList{ QStringLiteral("x"), QStringLiteral("y") } << QStringLiteral("y") << true;
    }

    void listContains()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, path);
        QFETCH(bool, contained);
        PictureList list;
        fill(list, entries);
        QCOMPARE(ListContains(list, path), contained);
    }

    void batchAppendInsertsRowsOnce_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("batch");
        QTest::addColumn<int>("signals");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");

        const QStringList three{ u"/p/a.jpg"_qs, u"/p/b.jpg"_qs, u"/p/c.jpg"_qs };
        // first and last are the 0-based model rows passed with rowsInserted.
        QTest::newRow("a batch into an empty list is one insertion")
          << QStringList() << three << 1 << 0 << 2;
        QTest::newRow("a batch after entries is one insertion at the end")
          << QStringList{ u"/p/x.jpg"_qs, u"/p/y.jpg"_qs } << three << 1 << 2 << 4;
        QTest::newRow("a batch of one is one insertion")
          << QStringList{ u"/p/x.jpg"_qs } << QStringList{ u"/p/a.jpg"_qs } << 1 << 1 << 1;
        // The -1 values are never read, because no insertion signal arrives to compare them with.
        QTest::newRow("an empty batch inserts nothing")
          << QStringList{ u"/p/x.jpg"_qs } << QStringList() << 0 << -1 << -1;
    }

    // A view redraws once per batch, not once per path.
    void batchAppendInsertsRowsOnce()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, batch);
        PictureList list;
        QAbstractItemModelTester tester(&list,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        fill(list, before);
        QSignalSpy aboutToInsert(&list, &QAbstractItemModel::rowsAboutToBeInserted);
        QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);

        list.AppendPaths(batch);

        // The whole batch is one rowsAboutToBeInserted/rowsInserted pair, with an invalid parent
        // because the list is flat.
        QTEST(int(inserted.size()), "signals");
        QCOMPARE(aboutToInsert.size(), inserted.size());
        if (!inserted.isEmpty()) {
            const QList<QVariant> arguments = inserted.first();
            QVERIFY(!arguments.at(0).toModelIndex().isValid());
            QTEST(arguments.at(1).toInt(), "first");
            QTEST(arguments.at(2).toInt(), "last");
        }
        // The batch follows the earlier entries in its own order.
        QCOMPARE(list.texts(), before + batch);
    }

    void headerText()
    {
        PictureList list;
        list.setHeaderText(QStringLiteral("Images"));
        // The header text is given for section 0 in the horizontal orientation.
        QCOMPARE(list.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Images"));
    }
};

QTEST_GUILESS_MAIN(TestPictureList)
#include "tst_picturelist.moc"
