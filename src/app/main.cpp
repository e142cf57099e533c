#include "app/application.h"
#include "app/core_dumps.h"
#include "app/tform2.h"

int main(int argc, char **argv)
{
    disableCoreDumps(); // before the first secret can reach memory
    Application app(argc, argv);
    TForm2 form;
    form.show();
    return app.exec();
}
