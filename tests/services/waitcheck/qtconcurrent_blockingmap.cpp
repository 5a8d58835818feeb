// QtConcurrent's calls that block until every item is done.
#include <QList>
#include <QtConcurrent/QtConcurrentMap>

void doubleAll(QList<int>& p_values) {
  QtConcurrent::blockingMap(p_values, [](int& p_value) { p_value *= 2; });  // refused
}
