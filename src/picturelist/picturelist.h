#pragma once

#include <QAbstractListModel>
#include <QStringList>
#include <vector>

// The program's document: the ordered picture paths, addressed by 1-based
// position, with at most one selected entry. Duplicates are allowed; the list
// never sorts itself (the sorting commands arrange it) and is never saved. Every change goes
// through here; the view only shows it.
class PictureList : public QAbstractListModel
{
    Q_OBJECT

public:
    // Identifies one entry for as long as it stays in the list, whatever is
    // inserted or removed around it. 0 is no entry.
    using EntryId = quint64;

    explicit PictureList(QObject* parent = nullptr);

    void AppendPath(const QString& path);
    // Appends many paths with one insertion notice, for large imports.
    void AppendPaths(const QStringList& paths);
    void InsertText(int position, const QString& text);
    void RemoveAt(int position);
    void Clear();
    int Count() const;
    QString TextAt(int position) const;
    void SetTextAt(int position, const QString& text);
    int SelectedIndex() const;
    void SelectAt(int position);
    // Clears the selection (the view's own choice, e.g. after removals).
    void ClearSelection();
    // Puts every entry into a new order in one change: positions[k - 1] is the
    // current position of the entry that goes to position k, each position
    // once. Entries stay the same entries, so the selected one stays selected.
    void Arrange(const QList<int>& positions);

    // Grows with every change of the texts, their order or their number:
    // equal counts mean the very same list.
    quint64 ChangeCount() const { return m_changes; }

    EntryId IdAt(int position) const;
    // The entry's position, or 0 when it has left the list.
    int PositionOf(EntryId id) const;

    QStringList texts() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section,
                        Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    void setHeaderText(const QString& text);

Q_SIGNALS:
    // The selected position changed (0 for none).
    void selectionChanged(int position);

private:
    struct Entry
    {
        QString text;
        EntryId id;
    };

    void setSelectedRow(int row);

    std::vector<Entry> m_entries;
    EntryId m_nextId = 1;
    quint64 m_changes = 0;
    int m_selectedRow = -1; // 0-based, -1 for none
    QString m_headerText;
};

// True when some entry's text equals path exactly (case-sensitive).
bool ListContains(const PictureList& list, const QString& path);
