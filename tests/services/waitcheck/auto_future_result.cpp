// A future kept in an auto and asked for its result, and one converted to its value.
#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>

int compute() {
  auto future = QtConcurrent::run([]() { return 42; });
  const int first = future.result();  // refused
  const int second = future;          // refused
  return first + second;
}
