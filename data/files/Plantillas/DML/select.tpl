SELECT columna1, columna2
  FROM tabla
 WHERE condicion
 ORDER BY columna1;
