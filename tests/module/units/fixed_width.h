#pragma once

#include <QByteArray>
#include <QList>
#include <utility>

using PlacedValues = QList<std::pair<int, QByteArray>>;

// A fixed-width line of blanks with each value placed at its 1-based position.
inline QByteArray placed(int length, const PlacedValues &values) {
    QByteArray line(length, ' ');
    for (const auto &[position, value] : values) line.replace(position - 1, value.size(), value);
    return line;
}
