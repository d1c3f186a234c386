#pragma once

#include <QString>

// The title for boxes that give no caption: the product name cut before its
// last space at least once, and again while longer than 40 characters. A
// name without a space is the title as it stands.
QString ApplicationTitleFor(const QString& productName);
