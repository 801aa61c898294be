// The yardstick of the command line's start: a bare Qt Core program that prints a line, as
// `lindrel --version` does (farm-bench --vs, or bench_tools).

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream(stdout) << "lindrel 2.0.0.0" << Qt::endl;
    return 0;
}
