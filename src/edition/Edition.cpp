// The edition library: one function that tells the program which edition runs.
// Built for the standard edition unless LV_ZORVIK_EDITION is set at configure
// time, which builds the customer edition's library instead.

extern "C" bool IsZorvik()
{
#ifdef LV_ZORVIK_EDITION
    return true;
#else
    return false;
#endif
}
