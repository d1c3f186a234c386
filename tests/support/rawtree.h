#pragma once

#include <QByteArray>
#include <QString>

// A temporary folder for real file-system fixtures, made and filled with raw
// byte names so that names which are not UTF-8 can be tested; removed with
// everything in it (whatever the names) when it goes.
class RawTree
{
public:
    RawTree();
    ~RawTree();
    RawTree(const RawTree&) = delete;
    RawTree& operator=(const RawTree&) = delete;

    bool isValid() const { return !m_base.isEmpty(); }
    // The tree's own folder, as bytes and as the program's path text.
    QByteArray base() const { return m_base; }
    QString path() const;
    // Byte path of an entry, relative to the tree.
    QByteArray at(const QByteArray& relative) const { return m_base + '/' + relative; }

    // Each returns false when the entry could not be made.
    bool folder(const QByteArray& relative, unsigned mode = 0755) const;
    bool file(const QByteArray& relative, unsigned mode = 0644) const;
    bool link(const QByteArray& target, const QByteArray& relative) const;

private:
    QByteArray m_base;
};
