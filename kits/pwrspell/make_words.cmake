file(WRITE ${OUT} "")
