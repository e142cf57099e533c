#include "app/tform2.h"

void TForm2::anaekran()
{
}

