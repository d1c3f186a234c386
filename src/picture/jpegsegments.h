#pragma once

#include <QByteArray>
#include <QtGlobal>

class QIODevice;

// The header segments of a JPEG file, read one after the other from a device
// that stands at the file's start: the markers before the picture data, each
// with its payload, which is read only when asked for. The walk ends at the
// picture data, at the end of the file, at bytes that are no segment, or
// after MaxHeaderBytes, so a hostile file costs no more than that.
class JpegSegments
{
public:
    // Far more than cameras and editors put before the picture data: EXIF,
    // XMP, its extension and an ICC profile of several megabytes together.
    static constexpr qint64 MaxHeaderBytes = 16 * 1024 * 1024;

    enum Marker : int
    {
        App0 = 0xe0,  // JFIF
        App1 = 0xe1,  // EXIF, XMP
        App13 = 0xed, // Photoshop image resources, IPTC
    };

    // Whether the bytes begin like a JPEG file.
    static bool isJpeg(const QByteArray& head);

    explicit JpegSegments(QIODevice& device) : m_device(device) {}

    // Moves to the next segment; false when there is none. The first call
    // checks the file's start.
    bool next();
    int marker() const { return m_marker; }
    // The payload's size, its length field not counted.
    qint64 size() const { return m_size; }
    // The current segment's payload; its first `most` bytes at most.
    QByteArray payload(qint64 most = 65535);

private:
    QIODevice& m_device;
    qint64 m_consumed = 0;
    qint64 m_unread = 0; // of the current payload
    int m_marker = 0;
    qint64 m_size = 0;
    bool m_started = false;
};
