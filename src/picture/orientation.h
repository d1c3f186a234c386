#pragma once

#include <QSize>

class QImage;

// How the stored pixels of a picture are to be turned and mirrored to show
// it upright: the camera's EXIF Orientation tag, 1 (upright) to 8. Every
// place that turns a picture, for a thumbnail or for a slide, turns it by
// this one value, read by ReadExif.
class Orientation
{
public:
    Orientation() = default;
    // A tag outside 1 to 8 says nothing: upright.
    static Orientation fromTag(quint32 tag);

    int tag() const { return m_tag; }
    bool isUpright() const { return m_tag == 1; }
    // Turns a quarter: the picture shows with its sides swapped.
    bool swapsSides() const { return m_tag >= 5; }
    // Mirrors the stored pixels as well as turning them.
    bool mirrors() const { return m_tag == 2 || m_tag == 4 || m_tag == 5 || m_tag == 7; }
    // How far the stored pixels turn clockwise to show, in degrees, for a
    // tag that does not mirror: 0, 90, 180 or 270.
    int clockwiseDegrees() const
    {
        return m_tag == 6 ? 90 : m_tag == 3 ? 180 : m_tag == 8 ? 270 : 0;
    }
    // The size of stored pixels of `stored` once they are shown.
    QSize shown(const QSize& stored) const { return swapsSides() ? stored.transposed() : stored; }
    // The stored pixels turned and mirrored so that they show upright.
    QImage upright(const QImage& stored) const;

    friend bool operator==(Orientation a, Orientation b) { return a.m_tag == b.m_tag; }
    friend bool operator!=(Orientation a, Orientation b) { return a.m_tag != b.m_tag; }

private:
    explicit Orientation(int tag) : m_tag(tag) {}

    int m_tag = 1;
};
