UPDATE tabla
   SET columna1 = valor1
 WHERE condicion;
