#include "app/application.h"
#include "app/main_window.h"
#include "process/core_dumps.h"
#include "process/heap_pages.h"

int main(int argc, char **argv)
{
    keepHeapTopsSmall();
    allocateFromOneHeap();
    disableCoreDumps(); // before the first secret can reach memory
    Application app(argc, argv);
    MainWindow form;
    form.show();
    return app.exec();
}
