/*
 * Keeps each picture path with an id that stays fixed while it is in the list; ids come from a
 * counter that starts at 1, so 0 never names an entry. Callers use 1-based positions and the
 * vector uses 0-based rows. Each method that changes texts, order or count raises the change count
 * and wraps the edit in the model's begin/end notices, so attached views stay in step. The
 * selected row is kept as a single index. It is shifted when rows are inserted or removed before
 * it and remapped when the list is arranged.
 */
#include "picturelist.h"

PictureList::PictureList(QObject* parent) : QAbstractListModel(parent) {}

void PictureList::AppendPath(const QString& path)
{
    ++m_changes;
    const int row = int(m_entries.size());
    beginInsertRows(QModelIndex(), row, row);
    m_entries.push_back({ path, m_nextId++ });
    endInsertRows();
}

void PictureList::AppendPaths(const QStringList& paths)
{
    ++m_changes;
    // An empty batch stops here because an insertion notice needs a last row at or after its
    // first; the change count has already grown.
    if (paths.isEmpty())
        return;
    const int first = int(m_entries.size());
    // The notice covers the whole batch at once. For 3 paths appended to 5 entries, rows 5 to 7
    // are announced.
    beginInsertRows(QModelIndex(), first, first + int(paths.size()) - 1);
    // No exact reserve here: that would reallocate at every batch and make
    // appending quadratic; the vector's own growth keeps it amortised O(1).
    for (const QString& path : paths)
        m_entries.push_back({ path, m_nextId++ });
    endInsertRows();
}

void PictureList::InsertText(int position, const QString& text)
{
    ++m_changes;
    Q_ASSERT(position >= 1 && position <= Count() + 1);
    const int row = position - 1;
    beginInsertRows(QModelIndex(), row, row);
    m_entries.insert(m_entries.begin() + row, Entry{ text, m_nextId++ });
    endInsertRows();
    // An insert at or above the selected row pushes it down one. With row 2 selected and an insert
    // at position 2 (row 1), the selection moves to row 3. No selection (-1) is never shifted.
    if (m_selectedRow >= row) {
        ++m_selectedRow;
        Q_EMIT selectionChanged(SelectedIndex());
    }
}

void PictureList::RemoveAt(int position)
{
    ++m_changes;
    Q_ASSERT(position >= 1 && position <= Count());
    const int row = position - 1;
    beginRemoveRows(QModelIndex(), row, row);
    m_entries.erase(m_entries.begin() + row);
    endRemoveRows();
    // Removing the selected entry clears the selection, while removing one above it moves it up
    // one row.
    if (m_selectedRow == row) {
        setSelectedRow(-1);
    } else if (m_selectedRow > row) {
        --m_selectedRow;
        Q_EMIT selectionChanged(SelectedIndex());
    }
}

void PictureList::Clear()
{
    // Clearing an empty list returns early, so it is not counted as a change.
    if (m_entries.empty())
        return;
    ++m_changes;
    beginResetModel();
    m_entries.clear();
    // Gives back the memory of a large list, which clear alone keeps.
    m_entries.shrink_to_fit();
    endResetModel();
    setSelectedRow(-1);
}

int PictureList::Count() const
{
    return int(m_entries.size());
}

QString PictureList::TextAt(int position) const
{
    Q_ASSERT(position >= 1 && position <= Count());
    return m_entries[size_t(position - 1)].text;
}

void PictureList::SetTextAt(int position, const QString& text)
{
    ++m_changes;
    Q_ASSERT(position >= 1 && position <= Count());
    m_entries[size_t(position - 1)].text = text;
    const QModelIndex changed = index(position - 1);
    Q_EMIT dataChanged(changed, changed, { Qt::DisplayRole });
}

int PictureList::SelectedIndex() const
{
    return m_selectedRow + 1;
}

void PictureList::SelectAt(int position)
{
    Q_ASSERT(position >= 1 && position <= Count());
    setSelectedRow(position - 1);
}

void PictureList::ClearSelection()
{
    setSelectedRow(-1);
}

void PictureList::Arrange(const QList<int>& positions)
{
    ++m_changes;
    Q_ASSERT(positions.size() == Count());
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Each entry goes to its new row along the permutation's cycles, in
    // place: no second copy of a large list.
    std::vector<int> newRowOf(m_entries.size());
    // Inverts the permutation. Positions {3,1,2} give newRowOf[2]=0, newRowOf[0]=1 and
    // newRowOf[1]=2.
    for (qsizetype k = 0; k < positions.size(); ++k)
        newRowOf[size_t(positions[k] - 1)] = int(k);
    std::vector<bool> placed(m_entries.size());
    for (size_t start = 0; start < m_entries.size(); ++start) {
        if (placed[start])
            continue;
        // carried holds the entry being moved. Each step drops it at its target and picks up the
        // one there, until the cycle returns to start. With {3,1,2}, old0 goes to row 1, old1 to
        // row 2 and old2 to row 0.
        Entry carried = std::move(m_entries[start]);
        for (size_t row = start;;) {
            const size_t target = size_t(newRowOf[row]);
            placed[target] = true;
            if (target == start) {
                m_entries[start] = std::move(carried);
                break;
            }
            std::swap(carried, m_entries[target]);
            row = target;
        }
    }
    // Persistent indexes, such as a view's current item, are moved to their entry's new row before
    // layoutChanged is emitted.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before)
        after.append(this->index(newRowOf[size_t(index.row())]));
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    if (m_selectedRow >= 0) {
        // The selection follows its entry rather than staying on its old row.
        m_selectedRow = newRowOf[size_t(m_selectedRow)];
        Q_EMIT selectionChanged(SelectedIndex());
    }
}

PictureList::EntryId PictureList::IdAt(int position) const
{
    // A position outside 1 to Count gives 0, the id of no entry.
    if (position < 1 || position > Count())
        return 0;
    return m_entries[size_t(position - 1)].id;
}

int PictureList::PositionOf(EntryId id) const
{
    if (id == 0)
        return 0;
    // A linear search: it runs once per user action, not per entry.
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].id == id)
            return int(i) + 1;
    }
    return 0;
}

QStringList PictureList::texts() const
{
    QStringList result;
    result.reserve(qsizetype(m_entries.size()));
    for (const Entry& entry : m_entries)
        result.append(entry.text);
    return result;
}

int PictureList::rowCount(const QModelIndex& parent) const
{
    // A flat list: only the invisible root has rows.
    return parent.isValid() ? 0 : Count();
}

QVariant PictureList::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= Count() || index.column() != 0)
        return {};
    if (role == Qt::DisplayRole)
        return m_entries[size_t(index.row())].text;
    return {};
}

QVariant PictureList::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only the single column's horizontal header has text.
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_headerText;
    return {};
}

void PictureList::setHeaderText(const QString& text)
{
    m_headerText = text;
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, 0);
}

void PictureList::setSelectedRow(int row)
{
    // Setting the same row again emits nothing.
    if (row == m_selectedRow)
        return;
    m_selectedRow = row;
    Q_EMIT selectionChanged(SelectedIndex());
}

bool ListContains(const PictureList& list, const QString& path)
{
    const int count = list.Count();
    bool result = false;
    // Every position from 1 to Count is compared, the range that TextAt requires.
    for (int position = 1; position <= count; ++position) {
        if (list.TextAt(position) == path)
            result = true;
    }
    return result;
}
