// Until the design view draws the design itself, showing it only brings the
// window up; the view's own source takes this over.
#include "lapping/forms/DesignViewForm.h"

void TDesignView_F::ShowDesign(KivLayer&, TDravinaBitmap&, int, int) { invalidate(); }
