#ifndef ZOLVAR_REEDSOLOMON_P_H
#define ZOLVAR_REEDSOLOMON_P_H

// PLACEHOLDER: not yet implemented

#endif
