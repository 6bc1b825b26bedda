DELETE FROM tabla
 WHERE condicion;
