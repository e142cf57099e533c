#include "app/application.h"
#include "app/tform2.h"

int main(int argc, char **argv)
{
    Application app(argc, argv);
    TForm2 form;
    form.show();
    return app.exec();
}
